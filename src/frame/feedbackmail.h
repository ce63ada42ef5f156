#pragma once

#include <QString>
#include <QStringList>

class IConfiguration;
class IIniFile;

// The remarks a user mails about the program: where they go (ini section "Feedback", key
// "Address"; nothing is built in, so without it there is no destination), the subject and
// body, and the files that go along.
namespace FeedbackMail {

QString address(const IIniFile &iniFile);
// "Uwagi " + display name + " " + version.
QString subject(const IConfiguration &configuration);
// The subject, the build date and time ("Jan  9 2017 21:13:34"), the user's text and the
// reply address.
QString body(const QString &subject, const QString &text, const QString &replyAddress);
// The files to attach when the user asked for the settings: a fresh copy of the ini file
// named short name + "_copy.ini" in copyFolder (none while there is no ini file), and the
// log file when it exists (attached where it lies; it is never removed). Empty, with
// *error set, when the copy failed.
QStringList settingsAttachments(const IConfiguration &configuration, const QString &copyFolder,
                                QString *error);

} // namespace FeedbackMail
