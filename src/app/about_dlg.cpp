/*
 * Builds the About box from the IDD_ABOUTBOX dialog resource, under owner.
 */
#include "app/about_dlg.h"

#include "resources/resource_ids.h"

CAboutDlg::CAboutDlg(QWidget* owner) : CDialog(res::IDD_ABOUTBOX, owner) {}
