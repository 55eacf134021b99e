#pragma once

// What the control panel form shows differently for each camera model, one
// row per model so the three can be read side by side.
namespace panel {

// Vertical timing in lines: sync, back porch, active, front porch, total.
struct VTiming {
    int sync;
    int backPorch;
    int active;
    int frontPorch;
    int total;
};

struct ModelLayout {
    int model;
    const char* caption;       // the main window's caption
    const char* shutterStep1;  // caption of the second shutter step, null: the template's
    int gainMax;               // top of the gain level bar, -1: the setting's own maximum
    int scanLines;             // START and WIDTH run from 1 to this
    VTiming fullFrame;         // shown while partial scan is off
    int porchDivisor;          // partial scan: lines of START per line of back porch
    // With partial scan on, the total is WIDTH + (totalBase - WIDTH) /
    // porchDivisor + totalExtra.
    int totalBase;
    int totalExtra;

    // START + WIDTH stays below this.
    int ScanLimit() const { return scanLines + 1; }
    // The V timing for START s and WIDTH w with partial scan on.
    VTiming Partial(int start, int width) const;
};

// The row of a model code; an unknown code gets the WX-LM260's.
const ModelLayout& LayoutOf(int model);

}  // namespace panel
