/*
 * Builds the controls that ask for a payment mail and decides whether an overdue notice may go
 * out. No mail is sent here: a chosen menu item passes its kind to the caller's callback, and the
 * link is returned unconnected. Only the overdue item goes through the check first, which explains
 * a refusal with a notice.
 */
#include "paymentmails.h"

#include <frame/notices.h>
#include <platform/clock.h>
#include <registers/registermodel.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>

QPushButton *paymentConfirmationLink(const QString &objectName, QWidget *parent)
{
    auto *link = new QPushButton(QStringLiteral("wyślij potwierdzenie"), parent);
    link->setObjectName(objectName);
    link->setToolTip(
            QStringLiteral("Wyślij potwierdzenie wpłaty za fakturę na adres e-mail kontrahenta"));
    link->setFlat(true);
    // Keeps Enter in a dialog from clicking the link.
    link->setAutoDefault(false);
    link->setCursor(Qt::PointingHandCursor);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    link->setStyleSheet(QStringLiteral("color: palette(link);"));
    return link;
}

bool overdueMailDue(const RegisterModel &model)
{
    const int row = model.currentRow();
    if (model.rowCount() == 0 || row < 0) {
        showNotice(39);
        return false;
    }
    // Only 0 marks a paid document; an unset flag is unpaid.
    const QVariant paid = model.value(row, QStringLiteral("ZAPLACONA"));
    // A null flag also converts to 0, so without the null test an unset one would count as paid.
    if (!paid.isNull() && paid.toInt() == 0) {
        showNotice(41);
        return false;
    }
    // The term is a day: a document is overdue from the day after it.
    const QVariant due = model.value(row, QStringLiteral("DATA_PL"));
    // The field may hold a date or a date with time; the time is dropped so that whole days are
    // compared.
    const QDate term = due.typeId() == QMetaType::QDate ? due.toDate() : due.toDateTime().date();
    // With a term of 10 May this fails on the 10th and passes on the 11th. A missing date is
    // invalid and ends in notice 64.
    if (term.isValid() && term < currentDate())
        return true;
    showNotice(64);
    return false;
}

void addPaymentMailItems(QMenu *menu, const RegisterModel &model, const char *confirmationName,
                         const char *overdueName, const std::function<void(int)> &request)
{
    QAction *confirmation =
            menu->addAction(QStringLiteral("Wyślij informację potwierdzającą wpłatę"));
    confirmation->setObjectName(QLatin1String(confirmationName));
    QObject::connect(confirmation, &QAction::triggered, menu, [request] { request(1); });
    QAction *overdue =
            menu->addAction(QStringLiteral("Wyślij informację o upływie terminu płatności"));
    overdue->setObjectName(QLatin1String(overdueName));
    // The check runs at the click, on the row current then. The model is held by reference, so it
    // must outlive this connection; the callback is copied.
    QObject::connect(overdue, &QAction::triggered, menu, [&model, request] {
        if (overdueMailDue(model))
            request(2);
    });
}
