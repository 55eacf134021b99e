#include "camera/model_code.h"

namespace {
// 0 until the connection dialog chooses a model.
int g_modelCode = kModelLM260;
}  // namespace

int GetModelCode() {
    return g_modelCode;
}

void SetModelCode(int code) {
    g_modelCode = code;
}
