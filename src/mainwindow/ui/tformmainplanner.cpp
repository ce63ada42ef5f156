#include "tformmain.h"

#include "maintoolbar.h"

#include <auxdocs/ui/tformnotes.h>
#include <database/serverroad.h>
#include <frame/startuperrorstate.h>

#include <QToolButton>

// "Terminarz": the weekly planner, once the database can be used.
void TFormMain::connectPlanner()
{
    QToolButton *planner = m_toolbar->button("btnMainNotes");
    planner->setEnabled(true);
    connect(planner, &QToolButton::clicked, this, [this] {
        // The planner reads its week as it opens.
        if (!isDatabaseUsable() || !mainServerAnswersForRoad())
            return;
        TFormNotes window(this);
        window.exec();
    });
}
