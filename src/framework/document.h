#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "framework/cmd_target.h"

class CDocumentHost;
class CFrameWnd;
class CView;

// The document of a single-document program: its file name and title, the
// modified mark, its views, and the file commands' behaviour. A derived
// document turns its contents into bytes and back.
class CDocument : public CCmdTarget {
public:
    // kForeign: the file is taken as the document's name, but its contents
    // are not ours, so a plain Save never writes over it without asking.
    // kRefused: the document said why it takes nothing of the file; the
    // open fails and the document stays as it was.
    enum class LoadResult { kOk, kBadFormat, kForeign, kRefused };

    CDocument();

    // Contents for a file.
    virtual QByteArray Save() = 0;
    // Whether the contents may go to a file at all; false when the document
    // has said why not, and nothing is saved.
    virtual bool CanSave(const QString& path) { return true; }
    // Contents from a file's bytes. kBadFormat makes the open fail with
    // "Unexpected file format."; anything the document wants to say about
    // a file it takes it says itself.
    virtual LoadResult Load(const QByteArray& data, const QString& path) = 0;
    // Files are read up to this many bytes; the rest is never looked at.
    // The document knows what its files can hold.
    virtual qint64 MaxFileSize() const = 0;

    // The framework's steps; each reports its own failures to the operator.
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    virtual bool OnSaveDocument(const QString& path);

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    const QString& GetPathName() const { return m_pathName; }
    void SetPathName(const QString& path);
    const QString& GetTitle() const { return m_title; }

    // The file type offered by the save dialog (a Qt filter such as
    // "Name (*.ext);;All Files (*)") and the extension a typed name gets.
    void SetFileType(const QString& filter, const QString& extension);
    const QString& FileFilter() const { return m_filter; }

    // The program around the document; set by the application that made
    // it. A document on its own has none: its boxes have no owner and its
    // saved names join no recent-file list.
    void SetHost(CDocumentHost* host) { m_host = host; }
    CDocumentHost* Host() const { return m_host; }
    // The host's main frame, which owns the document's boxes and dialogs;
    // null without one.
    CFrameWnd* MainFrame() const;

    void AddView(CView* view);
    const std::vector<CView*>& Views() const { return m_views; }
    void UpdateAllViews(CView* sender, int hint = 0);

    // Asks "Save changes to %1?" for a modified document. False when the
    // operator cancelled or the save failed: the caller must not go on.
    bool SaveModified();
    // Saves under path; an empty path asks for one. replace: the document
    // takes the new name.
    bool DoSave(const QString& path, bool replace = true);
    bool DoFileSave();

private:
    QString m_pathName;
    QString m_title;
    bool m_modified = false;
    bool m_foreign = false;  // the named file was not written by this program
    QString m_filter;
    QString m_extension;
    std::vector<CView*> m_views;
    CDocumentHost* m_host = nullptr;
};
