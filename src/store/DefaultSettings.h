#pragma once

struct AppContext;
class TfrmDM;

// Copies the default settings (SMRX row 1) into the context, fills ImageDir (the
// program's Image folder when no folder is set) and OrgName (the first SUnit row).
void loadDefaultSettings(TfrmDM &dm, AppContext &context);

// SMRX.theQR: what the QR codes of item labels hold.
inline constexpr int kLabelQrItemCode = 0; // "物品编码": the item's data
inline constexpr int kLabelQrAddress = 1;  // "网址": the address of the item's page
