/*
 * Opens links and files on the desktop and runs other programs to completion. openFile sorts its
 * input by prefix and passes it to the web, mail or skype function, or treats it as a local path.
 * Each of these builds a QUrl and ends in openUrl, which logs a failure and shows it to the user.
 * runAndWait stands apart and only reports success.
 */
#include "shellhelpers.h"

#include "logging.h"
#include "messages.h"

#include <platform/opener.h>

#include <QUrl>

// What the user is told when the desktop cannot open what was clicked.
static QString failureText(const QUrl &url)
{
    // The scheme picks the advice; a file or any other scheme falls through to the last text,
    // which shows a local file as a plain path.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return QStringLiteral("Nie udało się otworzyć programu pocztowego dla adresu %1.\n"
                              "Sprawdź, czy w systemie jest ustawiony domyślny program pocztowy.")
                .arg(url.path());
    if (scheme == QLatin1String("https"))
        return QStringLiteral("Nie udało się otworzyć strony %1.\n"
                              "Sprawdź, czy w systemie jest ustawiona domyślna przeglądarka "
                              "internetowa.")
                .arg(url.toString());
    if (scheme == QLatin1String("skype"))
        return QStringLiteral("Nie udało się otworzyć komunikatora dla %1.").arg(url.path());
    return QStringLiteral("Nie udało się otworzyć pliku %1.")
            .arg(url.isLocalFile() ? url.toLocalFile() : url.toString());
}

// Every link opened here follows a click: a failure is shown, not only logged.
static void openUrl(const QUrl &url)
{
    QString error;
    if (opener().open(url, &error))
        return;
    getLogging().error(QStringLiteral("CommonCode\\code\\Methods openFile ") + error);
    showMessageText(MessageType::Warning, failureText(url));
}

static QString withoutWebScheme(const QString &address)
{
    // Cuts one prefix at most, in any letter case, since the first match returns.
    for (const QLatin1String scheme : { QLatin1String("https://"), QLatin1String("http://") }) {
        if (address.startsWith(scheme, Qt::CaseInsensitive))
            return address.mid(scheme.size());
    }
    return address;
}

static QUrl pathUrl(const QString &scheme, const QString &path)
{
    QUrl url;
    url.setScheme(scheme);
    url.setPath(path, QUrl::DecodedMode); // "?" and "#" stay part of the path
    return url;
}

void openFile(const QString &pathOrAddress)
{
    // Trimmed first, or a leading space would hide the prefix. An address typed without a scheme
    // counts as a file path.
    const QString text = pathOrAddress.trimmed();
    if (text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
            || text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        openWebPage(text);
    } else if (text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
        // 7 is the length of "mailto:", and 6 below that of "skype:".
        openMailTo(text.mid(7));
    } else if (text.startsWith(QLatin1String("skype:"), Qt::CaseInsensitive)) {
        openSkype(text.mid(6));
    } else {
        openUrl(QUrl::fromLocalFile(text));
    }
}

void openMailTo(const QString &address)
{
    openUrl(pathUrl(QStringLiteral("mailto"), address.trimmed()));
}

void openWebPage(const QString &address)
{
    openUrl(QUrl(QStringLiteral("https://") + withoutWebScheme(address.trimmed()),
                 QUrl::StrictMode));
}

void openSkype(const QString &name)
{
    openUrl(pathUrl(QStringLiteral("skype"), name.trimmed()));
}

bool runAndWait(const QString &program, const QStringList &arguments,
                const QMap<QString, QString> &environment, int timeoutMs)
{
    // A fresh runner for each call, so the environment values of one call do not reach the next.
    ProcessRunner runner;
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        runner.setEnvironmentValue(it.key(), it.value());
    runner.setTimeout(timeoutMs);
    return runner.run(program, arguments).succeeded();
}
