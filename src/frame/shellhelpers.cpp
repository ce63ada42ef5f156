#include "shellhelpers.h"

#include "logging.h"

#include <platform/opener.h>

#include <QUrl>

static void openUrl(const QUrl &url)
{
    QString error;
    if (!opener().open(url, &error))
        getLogging().error(QStringLiteral("CommonCode\\code\\Methods openFile ") + error);
}

static QString withoutWebScheme(const QString &address)
{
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
    const QString text = pathOrAddress.trimmed();
    if (text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
            || text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        openWebPage(text);
    } else if (text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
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
    ProcessRunner runner;
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        runner.setEnvironmentValue(it.key(), it.value());
    runner.setTimeout(timeoutMs);
    return runner.run(program, arguments).succeeded();
}
