#pragma once

class DocumentFactory;

// Registers the goods issue (kind 16, "wydanie") composed in the issuing tab:
// stored in ZBIORCZE, printed under the tab's goods-issue title.
void registerGoodsIssueClass(DocumentFactory &factory);
