#pragma once

class CControlSet;

namespace res {
struct DialogTemplate;
}

// Makes each group box of a form the parent of the controls it frames, so
// that a screen reader hears a control inside its group ("GAMMA, ON, radio
// button") and not as one of dozens of "OFF"s on the form. The template
// only places a box around its controls; here the box that frames a
// control is the smallest that holds the control's whole rectangle, boxes
// inside boxes included. Nothing moves on screen and the Tab order stays
// the template's. A box disabled or hidden takes what it frames with it,
// as the form's rules already disable and hide a box's controls with it.
// controls must have been built from tmpl.
void NestInGroupBoxes(const CControlSet& controls, const res::DialogTemplate& tmpl);
