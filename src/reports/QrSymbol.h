#pragma once

#include <QImage>
#include <QString>

// The QR Code symbols of report boxes, encoded by the program's QrEncoder from the text's
// UTF-8 bytes at error correction level M, in the smallest version that holds them.

// The symbol with its quiet zone of four modules, one pixel per module, black on white;
// a null image for empty text or text no version holds.
QImage qrSymbol(const QString &text);
