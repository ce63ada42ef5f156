/*
 * Gives tests a ready issuing tab controller and short helpers to type into its lines and read
 * them back. Cells are addressed by row and field name, which col() turns into the column number
 * that editCell and cellText expect. Precision, print settings, goods source and errors are
 * globals, so they are reset before and after a test to keep one test from colouring the next.
 */
#pragma once

#include "../support/testenvironment.h"

#include <documents/goodssource.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/precision.h>
#include <documents/printsettings.h>
#include <frame/commonprintsettings.h>
#include <frame/startuperrorstate.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/controller/positionscolumns.h>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest calls this to print a failed comparison; it must be visible where QString is
// declared, in the global namespace, for argument-dependent lookup to find it.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{' << texts.join(QStringLiteral("|")).toStdString() << '}';
}

// A controller in a clean world: fixed clock (2017-01-31), recorded boxes,
// precision 2, fresh print settings, no database.
class IssuingTabTest : public ::testing::Test
{
protected:
    // m_controller is already built when these resets run, as default member initializers come
    // before the constructor's body.
    IssuingTabTest()
    {
        resetErrors();
        resetPrecision();
        resetPrintSettings();
        setCommonPrintSettings(nullptr);
        setGoodsSource(nullptr);
        m_controller->loadPaymentChoices(m_env.path(QStringLiteral("Settings/")));
    }
    ~IssuingTabTest() override
    {
        resetPrecision();
        resetPrintSettings();
        setGoodsSource(nullptr);
        resetErrors();
    }

    static int col(const char *field) { return positionColumnOf(QLatin1String(field)); }
    QString cell(int row, const char *field) const { return c().cellText(row, col(field)); }
    QVariant value(int row, const char *field) const
    {
        return c().positions().value(row, QLatin1String(field));
    }
    bool type(int row, const char *field, const QString &text)
    {
        return m_controller->editCell(row, col(field), text);
    }
    // Appends a line and types its name, VAT and net unit price.
    void addLine(const QString &name, const QString &netUnit, const QString &vat = "23")
    {
        m_controller->addPosition();
        const int row = m_controller->positions().rowCount() - 1;
        // The results of type() are dropped here, so a refused edit shows up only in a test's
        // later checks.
        type(row, "NAZWA", name);
        type(row, "VAT", vat);
        type(row, "NETTO_JEDN", netUnit);
    }
    QStringList boxTexts()
    {
        QStringList texts;
        for (const MessageRequest &request : m_env.presenter().requests())
            texts.append(request.text);
        return texts;
    }
    const IssuingTabController &c() const { return *m_controller; }
    IssuingTabController &c() { return *m_controller; }

    TestEnvironment m_env;
    // Declared after m_env, so it is destroyed first, while the environment still stands.
    std::unique_ptr<IssuingTabController> m_controller = std::make_unique<IssuingTabController>();
};
