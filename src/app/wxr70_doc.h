#pragma once

#include "framework/document.h"

// The settings document. It holds no values of its own: the camera object's
// settings image is the one copy, so opening a file changes the image and
// saving writes it. It also carries the commands that move settings
// between the image and the camera.
class CWXR70Doc : public CDocument {
public:
    CWXR70Doc();

    QByteArray Save() override;
    LoadResult Load(const QByteArray& data, const QString& path) override;

    // Each marks the document modified when the camera's answer changed the
    // image (a positive result) and returns the camera object's result.
    int WriteSetting(int index, int value);
    int ReadSetting(int index);
    int ReadAllSettings();
    // Leaves the modified mark alone.
    int WriteAllSettings();
    int GetSetting(int index) const;
    // Reads everything and, if that worked, redraws the views.
    void RefreshFromCamera();

private:
    // A positive result means the camera's answer changed the image.
    int MarkIfChanged(int result);
    void OnReadFromCamera() { RefreshFromCamera(); }
    void OnWriteToCamera() { WriteAllSettings(); }
};
