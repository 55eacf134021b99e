#pragma once

// The camera model the program works with, chosen in the connection dialog.
// It decides defaults, ranges and captions across the program.
enum ModelCode : int {
    kModelLM260 = 0,
    kModelLM410 = 1,
    kModelLM730 = 2,
};

int GetModelCode();
void SetModelCode(int code);
