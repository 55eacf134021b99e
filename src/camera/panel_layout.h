#pragma once

// Vertical timing in lines: sync, back porch, active, front porch, total.
struct VTiming {
    int sync;
    int backPorch;
    int active;
    int frontPorch;
    int total;
};

// What the control panel form shows differently for a camera model: its
// part of the model's row (see CameraModel).
struct PanelLayout {
    const char* shutterStep1;  // caption of the second shutter step, null: the template's
    // The top of the gain level on this model, -1: the setting's own
    // maximum. What a write may carry and the bar shows (setting_values.h).
    int gainMax;
    int scanLines;      // START and WIDTH run from 1 to this, on the bars and in every write
    VTiming fullFrame;  // shown while partial scan is off
    int porchDivisor;   // partial scan: lines of START per line of back porch
    // With partial scan on, the total is WIDTH + (totalBase - WIDTH) /
    // porchDivisor + totalExtra.
    int totalBase;
    int totalExtra;

    // START + WIDTH stays below this.
    int ScanLimit() const { return scanLines + 1; }
    // The V timing for START s and WIDTH w with partial scan on.
    VTiming Partial(int start, int width) const;
};
