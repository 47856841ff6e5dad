/*
 * Renders text as a QR Code image. The text's UTF-8 bytes go to a heap-allocated QrEncoder in byte
 * mode at level M, using the smallest version that holds them, and each dark module becomes one
 * black pixel inside a white border of four modules.
 */
#include "reports/QrSymbol.h"

#include "reports/QrEncoder.h"

#include <memory>

namespace {

const int kLevelM = 1;
const int kQuietZone = 4; // modules

// The smallest version whose level M holds `bytes` bytes in one segment; 0 when none does.
int versionFor(qsizetype bytes)
{
    for (int version = 1; version <= QrEncoder::MaxVersion; ++version) {
        if (QrEncoder::characterCapacity(version, kLevelM, QrEncoder::Byte) >= bytes)
            return version;
    }
    return 0;
}

} // namespace

QImage qrSymbol(const QString &text)
{
    const QByteArray data = text.toUtf8();
    const int version = versionFor(data.size());
    // Empty text has to be tested on its own, because versionFor(0) returns 1: every capacity is
    // at least zero.
    if (data.isEmpty() || version == 0)
        return {};
    // Large (about 100 KB): kept off the stack.
    const auto encoder = std::make_unique<QrEncoder>();
    QrEncoder::Options options;
    options.version = version;
    options.level = kLevelM;
    options.mode = QrEncoder::Byte;
    const auto bytes = reinterpret_cast<const unsigned char *>(data.constData());
    if (!encoder->encode({bytes, size_t(data.size())}, options))
        return {};
    // Version 1, for example, has 21 modules, so the image is 21 + 2 × 4 = 29 pixels square.
    const int side = encoder->size() + 2 * kQuietZone;
    QImage image(side, side, QImage::Format_Mono);
    // Index 0 is white and index 1 is black, so fill(0) clears the image to white and setPixel(…,
    // 1) draws a dark module.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    for (int row = 0; row < encoder->size(); ++row) {
        for (int column = 0; column < encoder->size(); ++column) {
            if (encoder->isDark(row, column))
                image.setPixel(kQuietZone + column, kQuietZone + row, 1);
        }
    }
    return image;
}
