#pragma once

#include <QMap>
#include <QString>

// The pages of the main window's page control, by index.
enum MainPage : int {
    PageWystaw = 0,
    PageFaktury = 1,
    PageSprzedawcy = 2,
    PageNabywcy = 3,
    PageTowary = 4,
    PageZlecenia = 5,
    PageNaprawy = 6,
    PagePojazdy = 7,
    PageKsiega = 8,
    PageUstawienia = 9,
    MainPageCount = 10
};

// The caption a page has in the full window: 0 "Wystaw" ... 9 "Ustawienia"; empty for an
// index outside the pages.
QString mainPageCaption(int page);
// The caption a page shows in the edition: the archive page reads "Rachunki" in the bills
// edition (1); every other page keeps its caption.
QString editionPageCaption(int edition, int page);
// The pages whose tabs the edition shows, index -> caption. Every edition shows 0 to 4 and
// 9; all but 4 show 5; editions other than 1 and 4 show 8; edition 2 also 7, edition 3
// also 6.
QMap<int, QString> editionMainTabs(int edition);
