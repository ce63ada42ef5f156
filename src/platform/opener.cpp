/*
 * Decides which links and local paths may go to the desktop, and passes on those that fit. open()
 * checks by scheme, asks isOpenableDocument about file links and only then calls the virtual
 * launch(). A replacement set with setOpener can therefore change what happens to an accepted
 * target, while the checks in open() stay the same.
 */
#include "opener.h"

#include <QDesktopServices>
#include <QFileInfo>

static std::unique_ptr<Opener> &installedOpener()
{
    static std::unique_ptr<Opener> instance;
    return instance;
}

Opener &opener()
{
    static Opener desktop;
    const auto &installed = installedOpener();
    return installed ? *installed : desktop;
}

void setOpener(std::unique_ptr<Opener> replacement)
{
    // The previous replacement is destroyed here, so a reference to it taken from opener() must
    // not be used afterwards.
    installedOpener() = std::move(replacement);
}

bool Opener::isOpenableDocument(const QString &path)
{
    // Documents the program writes or ships, and the usual office and picture
    // types a user keeps beside them. Anything else could be run by the desktop.
    static const QStringList documentTypes = {
        QStringLiteral("pdf"), QStringLiteral("html"), QStringLiteral("htm"),
        QStringLiteral("txt"), QStringLiteral("log"), QStringLiteral("xml"),
        QStringLiteral("csv"), QStringLiteral("rtf"), QStringLiteral("odt"),
        QStringLiteral("ods"), QStringLiteral("doc"), QStringLiteral("docx"),
        QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("bmp"),
        QStringLiteral("zip"),
    };
    const QFileInfo info(path);
    if (!info.exists() || !info.isAbsolute())
        return false;
    if (info.isDir())
        return true;
    // Only the last suffix counts, in any letter case: Report.PDF passes, while notes.pdf.sh is
    // judged by sh and refused. A listed type is refused too when the file has execute permission
    // for this user.
    return info.isFile() && !info.isExecutable()
            && documentTypes.contains(info.suffix().toLower());
}

bool Opener::open(const QUrl &url, QString *error)
{
    // Stores the reason if the caller gave a place for it, and answers false so that each check
    // can report and leave in one statement.
    const auto refuse = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!url.isValid())
        return refuse(QStringLiteral("invalid address"));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        if (url.host().isEmpty())
            return refuse(QStringLiteral("address without host"));
    } else if (scheme == QLatin1String("mailto") || scheme == QLatin1String("skype")) {
        // The whole target lives in the path; a query could add attachments
        // or commands to the handler.
        if (url.hasQuery() || url.hasFragment())
            return refuse(QStringLiteral("address with a query"));
    } else if (scheme == QLatin1String("file")) {
        if (!isOpenableDocument(url.toLocalFile()))
            return refuse(QStringLiteral("not a document: ") + url.toLocalFile());
    } else {
        return refuse(QStringLiteral("scheme not allowed: ") + url.scheme());
    }
    if (!launch(url))
        return refuse(QStringLiteral("the desktop could not open ") + url.toString());
    return true;
}

bool Opener::launch(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
