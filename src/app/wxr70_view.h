#pragma once

#include "framework/form_view.h"

// The main window's form. It stays empty until the control panel fills it.
class CWXR70View : public CFormView {
public:
    explicit CWXR70View(QWidget* parent = nullptr);
};
