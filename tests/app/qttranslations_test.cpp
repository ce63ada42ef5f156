/*
 * Installs Qt's translations on the shared application object, checks the labels of a box built
 * afterwards, then takes the translators out again.
 */
#include <app/qttranslations.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

QString buttonText(QMessageBox &box, QMessageBox::StandardButton which)
{
    // The box must hold the button asked for, as button() returns null otherwise. The ampersand
    // marks the shortcut letter: "&Tak" compares as "Tak".
    return box.button(which)->text().remove(QLatin1Char('&'));
}

} // namespace

TEST(QtTranslationsTest, questionBoxesSpeakPolish)
{
    ASSERT_TRUE(installQtTranslations(*qApp))
        << "qtbase_pl.qm missing: scripts/setup.sh installs qt6-translations-l10n";
    QMessageBox box(QMessageBox::Question, QStringLiteral("Pytanie"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(buttonText(box, QMessageBox::Yes), QStringLiteral("Tak"));
    EXPECT_EQ(buttonText(box, QMessageBox::No), QStringLiteral("Nie"));
    EXPECT_EQ(buttonText(box, QMessageBox::Cancel), QStringLiteral("Anuluj"));

    // The other tests of this program see Qt's own texts again.
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        // The loop walks a list of its own, so deleting a child does not disturb it.
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}
