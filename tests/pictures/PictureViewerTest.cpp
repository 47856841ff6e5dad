// The picture viewer shows an item's picture, or nothing when there is none.
#include "pictures/TfrmPic_V.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(PictureViewer, ShowsTheItemsJpegOrStaysEmpty)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray jpeg;
    // The JPEG is encoded into memory, so no file is involved.
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPG"));

    // A good JPEG is shown, while undecodable bytes and empty bytes both leave the viewer without
    // a picture; the title is the given caption in every case.
    const struct { const char *what; QByteArray bytes; bool shown; } cases[] = {
        {"a JPEG", jpeg, true}, {"damaged bytes", "not a picture", false}, {"no picture", {}, false}};
    for (const auto &c : cases) {
        TfrmPic_V viewer("A001 A4纸", c.bytes);
        EXPECT_EQ(viewer.hasPicture(), c.shown) << c.what;
        EXPECT_EQ(viewer.windowTitle(), "A001 A4纸");
    }
}

} // namespace
