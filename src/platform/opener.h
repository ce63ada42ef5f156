#pragma once

#include <QString>
#include <QUrl>

#include <memory>

// Hands links and documents to the desktop. Only https, mailto and skype
// links and existing local documents (files of a known document type, or
// folders) are passed on; nothing is ever executed. Tests install their own
// Opener to see what would have been opened.
class Opener
{
public:
    virtual ~Opener() = default;

    // Checks the target and hands it to launch(); false (with a reason in
    // *error) when it is refused or the desktop could not open it.
    bool open(const QUrl &url, QString *error = nullptr);

    // A local file or folder that open() would accept.
    static bool isOpenableDocument(const QString &path);

protected:
    // Asks the desktop to open an already checked target.
    virtual bool launch(const QUrl &url);
};

Opener &opener();
// Takes ownership; nullptr restores the desktop opener.
void setOpener(std::unique_ptr<Opener> replacement);
