// The icon compiled into the program, which windows show when the desktop's icon theme
// does not have the installed one.
#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(ProgramIcon, EverySizeIsCompiledIn)
{
    for (const int size : {16, 32, 48, 256}) {
        const QImage picture(QStringLiteral(":/icons/%1.png").arg(size));
        EXPECT_EQ(picture.size(), QSize(size, size)) << size;
    }
}

} // namespace
