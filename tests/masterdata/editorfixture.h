#pragma once

#include "../support/testenvironment.h"

#include <scaffolding/temporarydatamodule.h>
#include <documents/numeration.h>
#include <frame/configuration.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <frame/ui/colors.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Colours that do nothing: the editors' highlight is not under test here.
class NoColors : public IColors
{
public:
    void release() override {}
    void onEnter(QWidget *) override {}
    void onExit(QWidget *) override {}
    void setEnabled(bool) override {}
    void setColorByName(const QString &) override {}
    QColor colorFromName(const QString &) const override { return QColor(); }
};

// The master-data editors over a fresh data module, in the bills edition,
// with recorded message boxes.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid()) << m_data.error().toStdString();
        m_configuration = newConfiguration(1, QStringLiteral("1.0"), QString());
        ASSERT_NE(m_configuration, nullptr);
    }
    void TearDown() override { m_configuration->release(); }

    QStringList shownTexts()
    {
        QStringList texts;
        for (const MessageRequest &request : m_env.presenter().requests())
            texts.append(request.text);
        return texts;
    }
    bool messageShown(int number) { return shownTexts().contains(messageOf(number).text); }
    int boxCount() { return m_env.presenter().count(); }

    // A numbering scheme with every counter at 1.
    void addScheme(const QString &ident)
    {
        Numeration scheme(ident, QStringLiteral("#N/#MM/#YYYY"));
        ASSERT_TRUE(scheme.save()) << shownTexts().join('\n').toStdString();
    }
    QSqlDatabase database() const { return m_data.module()->mainDatabase(); }
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(database());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec() || !query.next())
            return QVariant();
        return query.value(0);
    }
    // Every column of every row of a table, for "nothing was written".
    QStringList tableDump(const QString &table)
    {
        QStringList rows;
        QSqlQuery query(database());
        query.exec(QStringLiteral("SELECT * FROM ") + table);
        const int columns = query.record().count();
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < columns; ++i)
                values.append(query.value(i).toString());
            rows.append(values.join(QLatin1Char('|')));
        }
        rows.sort();
        return rows;
    }

    // Leaves a field as the user would by moving the focus away.
    static void leave(QWidget *field)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }
    static void press(QWidget *target, int key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
    }
    // Runs `step` on the modal dialog that an opener shows.
    template <typename Dialog>
    static void whenShown(std::function<void(Dialog *)> step)
    {
        QTimer::singleShot(0, [step] {
            QWidget *dialog = QApplication::activeModalWidget();
            auto *typed = dynamic_cast<Dialog *>(dialog);
            if (typed)
                step(typed);
            else if (dialog)
                dialog->close();
        });
    }
    // A picture of the form for a look at its layout.
    static void grabTo(QWidget *form, const QString &name)
    {
        const QByteArray folder = qgetenv("KORTUM_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        form->show();
        form->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name);
    }

    TestEnvironment m_env;
    TemporaryDataModule m_data;
    IConfiguration *m_configuration = nullptr;
    NoColors m_colors;
};
