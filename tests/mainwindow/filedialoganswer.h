#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// Answers the next modal file dialog with the path, as a user typing it and pressing
// Enter; an empty path cancels it. Reports the dialog it found and the file name it
// proposed.
inline void answerFileDialog(const QString &path, QString *dialogName,
                             QString *proposedName = nullptr)
{
    QTimer::singleShot(0, [path, dialogName, proposedName] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            answerFileDialog(path, dialogName, proposedName);
            return;
        }
        *dialogName = dialog->objectName();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (proposedName)
            *proposedName = name->text();
        if (path.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
}
