/*
 * Constructs the main form, handing CFormView a zero and the parent widget.
 */
#include "app/wxr70_view.h"

CWXR70View::CWXR70View(QWidget* parent) : CFormView(0, parent) {}
