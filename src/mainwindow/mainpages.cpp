/*
 * Maps page indexes to captions and decides which tabs an edition shows. Both edition functions
 * take their texts from mainPageCaption(), so a caption is changed in one place.
 */
#include "mainpages.h"

QString mainPageCaption(int page)
{
    // The order must follow the MainPage enum, since the page number is the index.
    static const char *const captions[MainPageCount] = {
            "Wystaw", "Faktury", "Sprzedawcy", "Nabywcy", "Towary",
            "Zlecenia", "Naprawy", "Pojazdy", "Księga", "Ustawienia"};
    if (page < 0 || page >= MainPageCount)
        return QString();
    return QString::fromUtf8(captions[page]);
}

QString editionPageCaption(int edition, int page)
{
    if (edition == 1 && page == PageFaktury)
        return QStringLiteral("Rachunki");
    return mainPageCaption(page);
}

QMap<int, QString> editionMainTabs(int edition)
{
    // Keys come out sorted whatever the order of insertion. Edition 3, for example, ends up with 0
    // to 6, 8 and 9.
    QMap<int, QString> tabs;
    for (int page : {PageWystaw, PageFaktury, PageSprzedawcy, PageNabywcy, PageTowary})
        tabs.insert(page, mainPageCaption(page));
    if (edition != 4) {
        tabs.insert(PageZlecenia, mainPageCaption(PageZlecenia));
        if (edition != 1) {
            tabs.insert(PageKsiega, mainPageCaption(PageKsiega));
            if (edition == 2)
                tabs.insert(PagePojazdy, mainPageCaption(PagePojazdy));
            else if (edition == 3)
                tabs.insert(PageNaprawy, mainPageCaption(PageNaprawy));
        }
    }
    tabs.insert(PageUstawienia, mainPageCaption(PageUstawienia));
    return tabs;
}
