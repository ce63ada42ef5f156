#pragma once

#include <QDialog>

class Address;
class FieldEvents;
class IColors;
class IConfiguration;
class IPostCodes;
class Party;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

// What the purchaser and seller editors share: the services, the identity
// fields both show, the town and country look-ups, the end of OK and the
// keys (Escape cancels, Enter never presses OK).
class TFormParty : public QDialog
{
public:
    void edtPeselExit();

    QLineEdit *edtIdent = nullptr;
    QLineEdit *edtNip = nullptr;
    QToolButton *btnGus = nullptr;
    QLineEdit *edtRegon = nullptr;
    QLineEdit *edtPesel = nullptr;
    QLineEdit *edtCountry = nullptr;
    QComboBox *cbbCountryCode = nullptr;

protected:
    // The services are not owned; none given, the program's own.
    TFormParty(QWidget *owner, IColors *colors, IConfiguration *configuration,
               IPostCodes *postCodes, QString &identifier);

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // "OK" (takes no focus) and "Anuluj", neither pressed by Enter.
    QHBoxLayout *okCancelRow(QPushButton *&ok, QPushButton *&cancel);
    // The towns of the post code, when a post-code look-up is there.
    void fillTowns(QLineEdit *postCode, QComboBox *towns);
    // Shows the stored country code's name (nothing for an unknown code).
    void showCountryCode(const QString &code);
    QString countryCodeToSave(bool stored, const Address &loaded) const;
    // The trimmed identifier; false (message 44) when it is empty.
    bool identifierGiven();
    // Saves the edited record in the mode (0: nothing changed, the dialog
    // closes cancelled). True when saved: the identifier is handed back.
    bool saveEdited(Party &edited, const Party &loaded, int mode);

    IColors *m_colors;
    IConfiguration *m_configuration;
    IPostCodes *m_postCodes;
    FieldEvents *m_events;
    QString &m_identifier;

private:
    QString m_countryShownAtLoad;
};
