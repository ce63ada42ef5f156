/*
 * Drives the seller editor the way a user would: fields are set, buttons clicked, and the outcome
 * is read from the form, the shown messages, the database and the data folder. The file chooser is
 * replaced by a member variable, and nested dialogs are handled by callbacks registered before the
 * click that opens them. The form writes the accepted identifier back into the string it was
 * given, which therefore carries over from one form to the next. VendorEditorTest starts with a
 * stored numbering scheme, FirstVendorEditorTest without one.
 */
#include "postcodelist.h"
#include "editorfixture.h"
#include "vendorbuilder.h"

#include <frame/logging.h>
#include <masterdata/postcodes.h>
#include <masterdata/vendor.h>
#include <documents/ui/tformnumeration.h>
#include <documents/ui/tformnumerationgenerator.h>
#include <documents/ui/tformvendor.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

class VendorEditorTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked before the scheme is added.
        if (!HasFatalFailure())
            addScheme(QStringLiteral("standard"));
    }
    // A picture file of the given kind in the test folder.
    QString pictureFile(const QString &name, const char *format, QColor colour)
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_env.path(name);
        // EXPECT is used because the ASSERT macros return without a value, which a function with a
        // result does not allow.
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    // The form gets ident by reference and stores the accepted identifier there, so the string has
    // to outlive the form.
    std::unique_ptr<TFormVendor> makeForm(QString &ident)
    {
        auto form = std::make_unique<TFormVendor>(nullptr, &m_colors, m_configuration, nullptr,
                                                  nullptr, ident);
        // The chooser reads m_chosen when it is called, not now, so a test sets the path just
        // before it clicks a load button.
        form->setFileChooser([this](QWidget *, const QString &) { return m_chosen; });
        return form;
    }
    // A stored seller on the scheme, used by a stored bill.
    void storeVendor(const QString &ident, const QString &scheme)
    {
        VendorBuilder builder;
        builder.ident = ident;
        Vendor *vendor = builder.build();
        ASSERT_TRUE(vendor->insert());
        vendor->release();
        // The builder writes standard as the scheme, so the wanted one is put in by an update
        // after the insert.
        QSqlQuery query(database());
        query.prepare(QStringLiteral("UPDATE SPRZEDAWCY SET ID_NUMERACJI = ? WHERE IDENT = ?"));
        query.addBindValue(scheme);
        query.addBindValue(ident);
        ASSERT_TRUE(query.exec());
    }
    QStringList backgroundsIn(const QString &folder)
    {
        // Looks at files directly in the folder, not in its subfolders.
        return QDir(folder).entryList({QStringLiteral("bg_*")}, QDir::Files);
    }

    QString m_ident;
    QString m_chosen;
};

} // namespace

TEST_F(VendorEditorTest, withoutANumberingSchemeOkShowsMessage52)
{
    auto form = makeForm(m_ident);
    form->show();
    EXPECT_FALSE(form->cbbNumeracja->currentText().isEmpty());
    form->edtIdent->setText(QStringLiteral("Firma"));
    // The form opens with a scheme selected, so the selection is taken away by hand to reach the
    // check. The form then stays open and no seller is stored.
    form->cbbNumeracja->setCurrentIndex(-1);
    form->btnOK->click();
    EXPECT_TRUE(messageShown(52));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SPRZEDAWCY WHERE IDENT = 'Firma'"))
                      .toInt(),
              0);
}

TEST_F(VendorEditorTest, onlyASixCharacterPostCodeFillsTheTowns)
{
    ASSERT_POST_CODE_LIST();
    const QString path = m_env.path(QStringLiteral("kody.fdb"));
    // The form works on a copy in the test folder. QFile::copy takes over the permissions of the
    // source, so write access is set in case that one is read-only.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORTUM_POSTCODES_DB), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    IPostCodes *postCodes = createPostCodes(path, &getLogging());
    TFormVendor form(nullptr, &m_colors, m_configuration, postCodes, nullptr, m_ident);
    // Five digits without the hyphen leave the towns empty, although the digits are the same;
    // 05-074 has six characters and brings 17 towns. The check comes after leave(), since setText
    // alone does not move the focus.
    form.edtKod->setText(QStringLiteral("05074"));
    leave(form.edtKod);
    EXPECT_EQ(form.cbbMiejscowosc->count(), 0);
    form.edtKod->setText(QStringLiteral("05-074"));
    leave(form.edtKod);
    EXPECT_EQ(form.cbbMiejscowosc->count(), 17);
    EXPECT_GE(form.cbbMiejscowosc->findText(QStringLiteral("Halinów")), 0);
    postCodes->release();
}

TEST_F(VendorEditorTest, aJpegLogoIsStoredAsABitmapAndAPngIsRefused)
{
    {
        // The block ends the first form before a second one opens on the same seller.
        auto form = makeForm(m_ident);
        form->edtIdent->setText(QStringLiteral("Firma"));
        m_chosen = pictureFile(QStringLiteral("logo.jpg"), "JPG", Qt::red);
        form->sbtnWczytajLogo->click();
        EXPECT_TRUE(form->picturesChanged());
        form->btnOK->click();
        // When the form was not accepted, the texts it showed are printed with the failure.
        ASSERT_EQ(form->result(), QDialog::Accepted) << shownTexts().join('\n').toStdString();
        EXPECT_EQ(m_ident, QStringLiteral("Firma"));
    }
    const QByteArray stored =
            scalar(QStringLiteral("SELECT LOGO FROM SPRZEDAWCY WHERE IDENT = 'Firma'"))
                    .toByteArray();
    // The source was a JPEG, yet the stored bytes start with the bitmap mark BM: the picture is
    // converted on the way. Its 40 by 20 size stays as pictureFile made it.
    ASSERT_TRUE(stored.startsWith("BM")) << stored.left(4).toHex().toStdString();
    QImage storedImage;
    ASSERT_TRUE(storedImage.loadFromData(stored, "BMP"));
    EXPECT_EQ(storedImage.size(), QSize(40, 20));

    auto form = makeForm(m_ident);
    ASSERT_TRUE(form->loadVendor(m_ident));
    // The logo is kept before the PNG is tried, so the test can show that a refusal leaves picture
    // and change flag alone.
    const QImage before = form->logo();
    m_chosen = pictureFile(QStringLiteral("logo.png"), "PNG", Qt::blue);
    form->sbtnWczytajLogo->click();
    EXPECT_TRUE(messageShown(28));
    EXPECT_FALSE(form->picturesChanged());
    EXPECT_EQ(form->logo(), before);
    // With nothing changed OK does not end in Accepted, and the stored logo keeps its bytes.
    form->btnOK->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LOGO FROM SPRZEDAWCY WHERE IDENT = 'Firma'"))
                      .toByteArray(),
              stored);
    grabTo(form.get(), QStringLiteral("vendor.png"));
}

TEST_F(VendorEditorTest, aBackgroundIsWrittenOnlyUnderAFreeIdentifierInsideTheDataFolder)
{
    const QString dataFolder = m_configuration->dataFolder();
    {
        // This first seller takes the identifier Firma and has no background, so any bg_ file
        // found later comes from the second form.
        auto form = makeForm(m_ident);
        form->edtIdent->setText(QStringLiteral("Firma"));
        form->btnOK->click();
        ASSERT_EQ(form->result(), QDialog::Accepted);
    }
    // A new seller under a taken identifier: refused, and the other seller's
    // background is left alone.
    m_ident.clear();
    auto form = makeForm(m_ident);
    form->show();
    form->edtIdent->setText(QStringLiteral("Firma"));
    m_chosen = pictureFile(QStringLiteral("tlo.bmp"), "BMP", Qt::green);
    form->btnWczytajTlo->click();
    EXPECT_TRUE(form->backgroundChanged());
    form->btnOK->click();
    // The background is loaded in the form but not yet on disk: a refused identifier must leave no
    // file, or it could replace the other seller's.
    EXPECT_TRUE(messageShown(77));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(backgroundsIn(dataFolder).isEmpty());

    // A free identifier that names folders: the file stays in the data folder.
    form->edtIdent->setText(QStringLiteral("../Druga"));
    // The same form goes on with its loaded background. Taken as a path, ../Druga would lead out
    // of the data folder, so the parent is searched as well and must hold no such file.
    form->btnOK->click();
    ASSERT_EQ(form->result(), QDialog::Accepted) << shownTexts().join('\n').toStdString();
    const QStringList written = backgroundsIn(dataFolder);
    ASSERT_EQ(written.size(), 1);
    EXPECT_FALSE(written.first().contains(QLatin1Char('/')));
    EXPECT_TRUE(backgroundsIn(QDir(dataFolder).absoluteFilePath(QStringLiteral(".."))).isEmpty());
}

TEST_F(VendorEditorTest, okWithoutAChangeWritesNothingAlsoForAnEmptyCountryCode)
{
    storeVendor(QStringLiteral("FIRMA"), QStringLiteral("standard"));
    QSqlQuery query(database());
    // The form shows NULL as empty text. OK must not take that for a change and write the row
    // back.
    ASSERT_TRUE(query.exec(QStringLiteral("UPDATE SPRZEDAWCY SET COUNTRY_CODE = NULL")));
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY) "
                                          "VALUES ('1/01/2017', 'FIRMA')")));
    const QStringList before = tableDump(QStringLiteral("SPRZEDAWCY"));
    m_ident = QStringLiteral("FIRMA");
    // The callback is registered first because the dialog call returns only after the form has
    // closed. It returns false when nothing was stored, and the table dumps before and after have
    // to match.
    whenShown<TFormVendor>([](TFormVendor *form) {
        EXPECT_EQ(form->cbbCountryCode->currentText(), QString());
        form->btnOK->click();
    });
    EXPECT_FALSE(showVendorEditDialog(nullptr, &m_colors, m_configuration, nullptr, nullptr,
                                      m_ident));
    EXPECT_EQ(tableDump(QStringLiteral("SPRZEDAWCY")), before);

    // A seller row that holds little more than its identifier and scheme.
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, ID_NUMERACJI, "
                                          "WIDOCZNY) VALUES ('MALA', 'standard', 1)")));
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY) "
                                          "VALUES ('2/01/2017', 'MALA')")));
    const QStringList sparse = tableDump(QStringLiteral("SPRZEDAWCY"));
    m_ident = QStringLiteral("MALA");
    // The many columns left NULL must not count as edits either.
    whenShown<TFormVendor>([](TFormVendor *form) { form->btnOK->click(); });
    EXPECT_FALSE(showVendorEditDialog(nullptr, &m_colors, m_configuration, nullptr, nullptr,
                                      m_ident));
    EXPECT_EQ(tableDump(QStringLiteral("SPRZEDAWCY")), sparse);
}

TEST_F(VendorEditorTest, aSchemeRenamedInTheBuilderFollowsEverySellerAlsoAfterAnuluj)
{
    addScheme(QStringLiteral("A"));
    // Two sellers share scheme A, so the test can tell a rename that reaches them both from one
    // that changes just the open seller.
    storeVendor(QStringLiteral("FIRMA"), QStringLiteral("A"));
    storeVendor(QStringLiteral("DRUGA"), QStringLiteral("A"));
    m_ident = QStringLiteral("FIRMA");
    auto form = makeForm(m_ident);
    ASSERT_TRUE(form->loadVendor(m_ident));
    form->show();
    ASSERT_EQ(form->cbbNumeracja->currentText(), QStringLiteral("A"));

    // "Edytuj format numeracji", in it the builder renames A to B, then "Anuluj".
    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    // Each callback is set before the click that opens its dialog: the click on the seller form
    // opens the numbering window, whose callback registers the one for the builder and then opens
    // it. Control comes back in reverse, so B already stands in the numbering window when Anuluj
    // is clicked.
    whenShown<TFormNumeration>([](TFormNumeration *numbering) {
        whenShown<TFormNumerationGenerator>([](TFormNumerationGenerator *builder) {
            builder->edtIdent->setText(QStringLiteral("B"));
            builder->btnOK->click();
        });
        numbering->btnModyfikujNumeracje->click();
        EXPECT_EQ(numbering->cbbIdent->currentText(), QStringLiteral("B"));
        numbering->btnAnuluj->click();
    });
    form->btnModyfikujNumeracje->click();

    // Anuluj does not take the rename back: the open form shows B, both stored sellers point to B,
    // and A no longer exists.
    EXPECT_EQ(form->cbbNumeracja->currentText(), QStringLiteral("B"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SPRZEDAWCY WHERE ID_NUMERACJI = 'B'"))
                      .toInt(),
              2);
    EXPECT_FALSE(Numeration::locate(QStringLiteral("A"), false));

    // The seller's OK then stores the scheme that exists.
    form->btnOK->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID_NUMERACJI FROM SPRZEDAWCY WHERE IDENT = "
                                    "'FIRMA' AND WIDOCZNY = 1"))
                      .toString(),
              QStringLiteral("B"));
}

// A fresh database holds no numbering scheme yet.
class FirstVendorEditorTest : public EditorTest
{
};

TEST_F(FirstVendorEditorTest, offersTheStandardSchemeAndStoresItWithTheFirstSeller)
{
    QString ident;
    // The fixture derives from EditorTest directly, so no scheme was added in SetUp; the single
    // entry standard is offered by the form itself.
    TFormVendor form(nullptr, &m_colors, m_configuration, nullptr, nullptr, ident);
    form.show();
    ASSERT_EQ(form.cbbNumeracja->count(), 1);
    EXPECT_EQ(form.cbbNumeracja->currentText(), QStringLiteral("standard"));
    form.edtIdent->setText(QStringLiteral("Moja firma"));
    form.btnOK->click();
    // Message 52 would mean that OK found no scheme. Instead the offered one is stored along with
    // the seller, in the default format, and the seller refers to it.
    EXPECT_FALSE(messageShown(52));
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(ident, QStringLiteral("Moja firma"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FORMAT FROM NUMERACJE "
                                    "WHERE ID_NUMERACJI = 'standard'"))
                      .toString(),
              QStringLiteral("#N/#MM/#YYYY"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID_NUMERACJI FROM SPRZEDAWCY "
                                    "WHERE IDENT = 'Moja firma'"))
                      .toString(),
              QStringLiteral("standard"));
}
