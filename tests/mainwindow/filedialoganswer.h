#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

// Answers the next modal file dialog with the path, as a user typing it and pressing
// Enter; an empty path cancels it. Reports the dialog it found and the file name it
// proposed. It waits for the dialog only while the test that asked runs: a dialog that
// never came must not be answered in a later test, nor the answer written into the
// finished test's variables.
inline void answerFileDialog(const QString &path, QString *dialogName,
                             QString *proposedName = nullptr,
                             const ::testing::TestInfo *asking = nullptr)
{
    if (!asking)
        asking = ::testing::UnitTest::GetInstance()->current_test_info();
    QTimer::singleShot(0, [path, dialogName, proposedName, asking] {
        if (::testing::UnitTest::GetInstance()->current_test_info() != asking)
            return;
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            answerFileDialog(path, dialogName, proposedName, asking);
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

// Runs the action and cancels every file dialog that comes while it runs, as a
// user pressing Escape; returns the name of the last one, empty when none came.
// Nothing waits for a dialog after the action.
inline QString fileDialogCancelledDuring(const std::function<void()> &action)
{
    QString seen;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&seen] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            seen = dialog->objectName().isEmpty() ? QStringLiteral("QFileDialog")
                                                  : dialog->objectName();
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    watch.start();
    action();
    return seen;
}
