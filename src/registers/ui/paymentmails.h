#pragma once

#include <functional>

class QMenu;
class QPushButton;
class QString;
class QWidget;
class RegisterModel;

// The payment mails the document registers send to the purchaser of the
// selected documents, with the seller's templates: 1 the confirmation of a
// payment, 2 the notice that the payment term has passed.

// The link "wyślij potwierdzenie" beside a register's paid box.
QPushButton *paymentConfirmationLink(const QString &objectName, QWidget *parent);

// True when the model's current row may get the overdue notice: it is not
// marked paid and its payment term has passed. Otherwise shows why not
// (notice 39 without a row, 41 for a paid document, 64 before the term).
bool overdueMailDue(const RegisterModel &model);

// Appends the pop-up items "Wyślij informację potwierdzającą wpłatę" and
// "Wyślij informację o upływie terminu płatności" (the latter checks the
// model's current row first); each asks request for its mail kind.
void addPaymentMailItems(QMenu *menu, const RegisterModel &model, const char *confirmationName,
                         const char *overdueName, const std::function<void(int)> &request);
