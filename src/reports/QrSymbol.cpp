#include "reports/QrSymbol.h"

#include <memory>
#include <zint.h>

namespace {

const int kLevelM = 2;

} // namespace

QImage qrSymbol(const QString &text)
{
    if (text.isEmpty())
        return {};
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    symbol->symbology = BARCODE_QRCODE;
    symbol->input_mode = DATA_MODE; // the bytes as they are, without a character set of zint's choice
    symbol->option_1 = kLevelM;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    symbol->scale = 0.5f; // one pixel per module
    const QByteArray data = text.toUtf8();
    if (ZBarcode_Encode_and_Buffer(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                   int(data.size()), 0)
        >= ZINT_ERROR)
        return {};
    QImage image(symbol->bitmap_width, symbol->bitmap_height, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const unsigned char *pixel = symbol->bitmap; // red, green and blue of each pixel, row by row
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x, pixel += 3)
            image.setPixel(x, y, *pixel < 128 ? 1 : 0);
    }
    return image;
}
