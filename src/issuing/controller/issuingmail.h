#pragma once

#include <QString>

#include <functional>

class IMailService;
class IssuingActions;
class IssuingTabController;
class MailSendReport;
struct MailServiceSenderData;

// The issuing tab's "E - mail": the tab's document saved and mailed with its PDF
// through the mail dialog, or with "-- wszyscy --" one document for every purchaser,
// each to the purchaser's own address. What did not go is told in one message.
class IssuingMail
{
public:
    // The mail dialog: sender data (editable), one recipient per document,
    // proposed recipient; false when cancelled.
    using Dialog = std::function<bool(MailServiceSenderData &, bool, const QString &)>;

    IssuingMail(IssuingActions &actions, IssuingTabController &tab);

    void setDialog(Dialog dialog) { m_dialog = std::move(dialog); }
    void setService(IMailService *service) { m_service = service; }
    const Dialog &dialog() const { return m_dialog; }
    IMailService *service() const { return m_service; }

    // "E - mail".
    void mail();

private:
    // Sends the document of the tab; a document that cannot be made counts as not sent.
    void sendTabDocument(MailSendReport &report, const QString &recipient, const QString &name);

    IssuingActions &m_actions;
    IssuingTabController &m_tab;
    Dialog m_dialog;
    IMailService *m_service = nullptr;
};
