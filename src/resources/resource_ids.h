#pragma once

// Identifiers of the string table, menus, accelerators and dialog templates.
namespace res {

enum StringId : unsigned {
    IDS_APP_NAME = 57344,           // " WX-LM730_410_260PCL/SCL"
    IDS_UPLOADING = 62000,          // "Uploading %1 data from camera..."
    IDS_SENDING = 62001,            // "Sending %1 data to camera..."
    IDS_READY = 62002,              // "Ready"
    IDS_FILE_TYPE_MISMATCH = 62100,
    IDS_ERROR_FIRST = 62101,        // code 0; codes 0..25 follow in order
    IDS_ERROR_FORMAT = 62127,       // "ERROR - %1"
    IDS_ERROR_CODE26 = 62128,
    IDS_ERROR_CODE27 = 62129,
};

}  // namespace res
