#pragma once

#include "issuingmail.h"
#include "issuingownstate.h"
#include "issuingtabhooks.h"
#include "numberproposal.h"

#include <documents/numeration.h>
#include <issuing/kinds/documentfactory.h>

#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class IMailService;
class IssuingTabController;
class signature;

// The road from the issuing tab's action buttons to a saved, printed or
// mailed document: "Nowy", the validation every action runs first, saving
// with its overwrite rule, output through the document classes and the
// report host, the "-- wszyscy --" loop and the e-mail road (IssuingMail).
// It also keeps the number proposal, the dates, the signature and the
// remarks, handed on by the controller's hooks.
//
//     IssuingActions actions(controller);   // installs itself as the hooks
//     actions.newDocument();
//     actions.output(ActionSave);
class IssuingActions : public IssuingTabHooks
{
public:
    explicit IssuingActions(IssuingTabController &tab, DocumentFactory &factory = documentFactory());
    ~IssuingActions() override;

    IssuingActions(const IssuingActions &) = delete;
    IssuingActions &operator=(const IssuingActions &) = delete;

    // ---- Actions --------------------------------------------------------------
    // "Nowy": an empty tab for a new document; nothing without a usable database.
    // After a save the purchaser and goods lists stay as they are (a save
    // changes neither).
    void newDocument(bool afterSave = false);
    // The new document a stored one is read into: the tab's own settings are set aside
    // first, as they stand (a stored document shown already has set them aside); the
    // stored document brings its number, so none is proposed, and the tab holds that
    // document from here on.
    void newDocumentForStored(const QString &number);
    // A new document made from a stored one or an outside file (an order issued as an
    // invoice, an order file): the tab's own settings are set aside as they stand, as for
    // a stored one, and come back with "Nowy" or the clear after a save; the new document
    // gets its number proposed as after "Nowy". `start`, when given, sets what the new
    // document starts from (its kind, its issue date unlocked) over the own settings,
    // before the reset.
    void newDocumentMadeFromStored(const std::function<void()> &start = {});
    // The four output buttons (0 preview, 1 print, 2 PDF, 4 save), over every
    // purchaser when the purchaser reads "-- wszyscy --"; "Nowy" follows a
    // success when "Odśwież po zapisie" is on and the action is no preview.
    bool output(int action);
    // Validate, save first (interactive, not for a preview), output, propose
    // the next number (unless proposeNext is false: "Nowy" follows and proposes).
    bool printIssued(int action, bool proposeNext = true);
    // Optionally validate, then save through a document built for action 4.
    // A kind without a document class saves nothing and answers false with a
    // message.
    bool save(bool validate);
    bool validate();
    // Builds the document for the action, prints it and deletes it.
    bool runDocumentAction(int action);
    // The document of the tab for an action (none for a kind without a
    // class, after the message). A stored document output in a batch names
    // the versions of its parties it keeps, where they are still stored.
    std::unique_ptr<IMainDocument> createDocument(int action);

    // The e-mail road (IssuingMail): its dialog, its service and "E - mail".
    using MailDialog = IssuingMail::Dialog;
    void setMailDialog(MailDialog dialog) { m_mail.setDialog(std::move(dialog)); }
    void setMailService(IMailService *service) { m_mail.setService(service); }
    const MailDialog &mailDialog() const { return m_mail.dialog(); }
    IMailService *mailService() const { return m_mail.service(); }
    void mail() { m_mail.mail(); }

    // ---- State ------------------------------------------------------------------
    bool refreshAfterSave() const { return m_refreshAfterSave; }
    void setRefreshAfterSave(bool on) { m_refreshAfterSave = on; }
    bool interactiveMode() const { return m_interactive; }
    void setInteractiveMode(bool on) { m_interactive = on; }
    // A stored document loaded under this number (the loaders set it); the
    // stored party versions are forgotten.
    void setLoadedDocument(const QString &number);
    // The party versions the loaded document points to; saving it again under
    // its number keeps those of the parties it still names.
    void setStoredPartyVersions(const StoredPartyVersions &versions) { m_partyVersions = versions; }
    QString loadedDocumentNumber() const { return m_loadedNumber; }
    // The tab as the stored document was loaded into it: what a document that
    // has corrections prints, unsaved.
    void rememberLoadedContent();
    bool storedDocumentLoaded() const;
    // The user changed the lines of the document shown since it was new, saved
    // or loaded, and it has lines: closing should offer to save it.
    bool hasUnsavedChanges() const;
    // The number of the document the last press saved while the tab kept its
    // lines ("Odśwież po zapisie" off); empty when the tab changed since.
    QString savedDocumentNumber() const;
    void setMergedGoodsIssueNumbers(const QStringList &numbers) { m_mergedWz = numbers; }
    QStringList mergedGoodsIssueNumbers() const { return m_mergedWz; }
    NumberProposal &numberProposal() { return m_proposal; }
    const NumberProposal &numberProposal() const { return m_proposal; }
    // Leaving the number field.
    void numberFieldLeft();
    // "Odśwież numer dokumentu".
    void refreshNumber();
    // The lock buttons.
    void setIssueDateLock(bool locked) { m_proposal.setIssueDateLock(locked); }
    void setDocumentDates(const QDateTime &moment);

    // ---- Signature, remarks and texts ------------------------------------------
    signature &documentSignature() { return *m_signature; }
    void setRemarksMode(int mode);
    // Whether the next document composed shows the buyer's balance. The settings follow
    // "drukuj aktualne saldo" into it only while no stored document is shown; a stored
    // document keeps the setting it was shown with.
    void setShowBalance(bool on) { m_showBalance = on; }
    bool showBalance() const { return m_showBalance; }
    int remarksMode() const { return m_remarksMode; }
    // Which of the remarks' text (1) and picture (2) the box shows, ticked or not:
    // ticking "drukuj" prints that one. Modes 1 and 2 show theirs; 0 keeps it.
    int remarksShown() const { return m_remarksShown; }
    const QImage &remarksPicture() const { return m_remarksPicture; }
    void remarksTextChanged(const QString &text);
    // Leaving the remarks memo stores the text as the tab's own; a text another
    // desk stored meanwhile is told and becomes the tab's text (remarksText()).
    // A stored document's text, and that of a new one made from it, is the
    // document's: leaving it stores nothing.
    void remarksTextLeft();
    QString remarksText() const { return m_remarksText; }
    // The remarks picture from a file, stored as the tab's own unless a stored
    // document is shown (it is then that document's); false (message 28) when
    // it cannot be read.
    bool loadRemarksPicture(const QString &path);
    // Shows a picture without storing it: a stored document's, or the tab's own
    // coming back.
    void showRemarksPicture(const QImage &picture);
    void setAdditionalText(const QString &text) { m_additionalText = text; }
    // The same for the additional text (additionalText()).
    void additionalTextLeft();
    QString additionalText() const { return m_additionalText; }
    void setAdditionalTextEnabled(bool on) { m_additionalTextOn = on; }
    bool additionalTextEnabled() const { return m_additionalTextOn; }
    void copiesChanged(const QString &text);
    int copies() const { return m_copies; }
    // The tab's own settings (IssuingOwnState) are set aside by the first stored document
    // or order read into it, or new document made from one (newDocumentForStored,
    // newDocumentMadeFromStored), as the user left them; "Nowy" and closing put them back
    // while such a document is shown (and do nothing otherwise).
    void restoreIssuingState();

    // ---- Hooks of the controller ------------------------------------------------
    void proposeDocumentNumber(IssuingTabController &tab, bool scan) override;
    void numberEdited(IssuingTabController &tab) override;
    void issueDateChanged(IssuingTabController &tab) override;
    void vendorSignatureChanged(IssuingTabController &tab) override;
    void purchaserSignatureChanged(IssuingTabController &tab) override;
    void printPurchaserNameClicked(IssuingTabController &tab) override;

private:
    // The e-mail road saves, outputs and proposes the next number as the other actions do.
    friend class IssuingMail;

    bool allPurchasers() const;
    // "Nowy" with `start` run once the tab's own settings are back, before the reset.
    void resetTab(bool afterSave, const std::function<void()> &start);
    // The reset of a document read from a stored one or made from it: the tab's own
    // settings are set aside first, and stay aside after it.
    void newDocumentOverOwnState(bool proposeNumber, const std::function<void()> &start);
    // Whether the tab shows its own texts, not those of a stored document.
    bool showsOwnTexts() const;
    // Runs the work with the tab showing the document just saved under its own
    // number as a stored one, so that nothing saves it again; the proposed
    // number comes back afterwards.
    bool withSavedDocument(const std::function<bool()> &work);
    void rememberSavedDocument();
    void forgetSavedDocument();
    // Whether the tab shows a stored document as it was loaded and that
    // document has corrections: a further correction is what changes it, so
    // it is printed or sent as stored and not saved again.
    bool showsCorrectedDocument() const;
    void proposeNextAfterOutput();
    // "Nowy" after a save, its look-ups read in one transaction.
    void newDocumentAfterSave();
    bool writeScratchTables();
    // The checks of validate(); copyForPrintout: then the lines and the VAT
    // summary into the scratch tables.
    bool check(bool copyForPrintout);
    // The save proper, inside the unit; partiesChecked: the checks have just
    // found the seller and buyer stored.
    bool saveDocument(bool partiesChecked);
    // The save of a checked document: in its unit, which holds the seller's
    // numbering lock and asks nothing, then the commit; the overwrite question
    // and the offer of the next free number after the unit has let go, and
    // the save once more with the answer.
    bool saveChecked(bool partiesChecked);
    // Before the checks of a save: a lost connection is opened again (false,
    // after the message, when it cannot be).
    bool checkConnection();
    // Proposes the next free number after the taken one; true when the user
    // saves under it (*nextFreeTaken set) or, the counter not having moved,
    // overwrites after the usual question.
    bool offerFreeNumber(bool *nextFreeTaken);
    void removeMergedGoodsIssue();
    // A save whose commit got no answer, looked for once the server answers:
    // told as stored (with its number), as not stored, or as not known yet.
    enum class Settled { Stored, NotStored, Unknown };
    Settled settleUnansweredSave(bool tellNotStored);
    // Before a press that saves: the save of an earlier press whose answer
    // was lost is looked for first. False when the press ends there (the
    // document turned out stored, or it is still not known).
    bool settleBeforeSave();
    // After a save found stored: the tab as after any successful save.
    void finishSettledSave();

    IssuingTabController &m_tab;
    DocumentFactory &m_factory;
    signature *m_signature = nullptr;
    IssuingMail m_mail;
    NumberProposal m_proposal;
    Numeration m_numeration;
    // The seller's scheme as the press's committed save left it: the proposal
    // that follows in the same press needs not read it again.
    std::optional<Numeration> m_savedNumeration;
    QString m_loadedNumber;
    QString m_loadedContent;
    // The document the last save stored while the tab kept showing it, and
    // what the tab said then.
    QString m_savedNumber;
    QString m_savedContent;
    // The numbers this desk saved: a stored document under one of them is
    // its own to replace.
    QSet<QString> m_savedNumbers;
    // The last save found the proposed number stored by another desk.
    bool m_numberTaken = false;
    // A number whose stored document the user agreed to replace.
    QString m_overwriteAllowed;
    // The last save found a stored document under the number and would ask
    // whether to replace it.
    bool m_overwriteWanted = false;
    StoredPartyVersions m_partyVersions;
    // A save whose commit's answer was lost: its mark, its number and what the
    // tab said then.
    struct UnansweredSave
    {
        QString mark;
        QString number;
        QString content;
    };
    std::optional<UnansweredSave> m_unanswered;
    QStringList m_mergedWz;
    QString m_remarksText;
    QString m_additionalText;
    // The stored texts as this desk last read or wrote them.
    QString m_remarksRead;
    QString m_additionalRead;
    QImage m_remarksPicture;
    // The remarks picture as this desk read or stored it last.
    QByteArray m_remarksPictureRead;
    int m_remarksMode = 0;
    int m_remarksShown = 1;
    bool m_showBalance = false;
    int m_copies = 1;
    std::optional<IssuingOwnState> m_ownState;
    bool m_additionalTextOn = false;
    bool m_interactive = true;
    bool m_refreshAfterSave = true;
    // While "Nowy" resets the tab, its handlers' proposals wait for the last one.
    bool m_proposalsHeld = false;
    bool m_proposalWanted = false;
    bool m_proposalScan = false;
    bool m_proposalSkipped = false;
    // The seller and purchaser the last validation found stored.
    QString m_checkedVendor;
    QString m_checkedPurchaser;
    // The columns of the lines that the scratch table holds, read from the
    // table once per scratch file.
    QString m_scratchFile;
    QStringList m_scratchLineColumns;
    QStringList m_scratchColumns;
};
