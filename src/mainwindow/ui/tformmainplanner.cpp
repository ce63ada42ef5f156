#include "tformmain.h"

#include "maintoolbar.h"

#include <auxdocs/ui/tformnotes.h>
#include <frame/startuperrorstate.h>

#include <QToolButton>

// "Terminarz": the weekly planner, once the database can be used.
void TFormMain::connectPlanner()
{
    QToolButton *planner = m_toolbar->button("btnMainNotes");
    planner->setEnabled(true);
    connect(planner, &QToolButton::clicked, this, [this] {
        if (!isDatabaseUsable())
            return;
        TFormNotes window(this);
        window.exec();
    });
}
