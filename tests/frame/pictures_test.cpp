/*
 * Writes a small generated image in several formats and checks which files LoadPicture takes.
 * Refused files must also leave the size of the caller's image as it was.
 */
#include <frame/pictures.h>
#include <support/testenvironment.h>

#include <QFile>

#include <gtest/gtest.h>

static QImage sample()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

TEST(LoadPicture, LoadsBmpAndJpg)
{
    TestEnvironment env;
    // The upper-case ending must be recognised like a lower-case one.
    const QString bmp = env.path(QStringLiteral("logo.BMP"));
    const QString jpg = env.path(QStringLiteral("logo.jpg"));
    ASSERT_TRUE(sample().save(bmp, "BMP"));
    ASSERT_TRUE(sample().save(jpg, "JPG"));

    QImage picture;
    EXPECT_TRUE(LoadPicture(bmp, picture));
    EXPECT_EQ(picture.size(), QSize(4, 3));
    // Reset so that the size check cannot pass on the bmp loaded before.
    picture = QImage();
    EXPECT_TRUE(LoadPicture(jpg, picture));
    EXPECT_EQ(picture.size(), QSize(4, 3));
    EXPECT_EQ(picture.format(), QImage::Format_RGB888);
}

TEST(LoadPicture, AnswersFalseForWhatItCannotDecode)
{
    TestEnvironment env;
    const QString png = env.path(QStringLiteral("logo.png"));
    const QString jpeg = env.path(QStringLiteral("logo.jpeg"));
    const QString pngNamedJpg = env.path(QStringLiteral("png.jpg"));
    const QString broken = env.path(QStringLiteral("broken.bmp"));
    ASSERT_TRUE(sample().save(png, "PNG"));
    // Real JPG data, refused because of its ending; the next file has an accepted ending but PNG
    // data.
    ASSERT_TRUE(sample().save(jpeg, "JPG"));
    ASSERT_TRUE(sample().save(pngNamedJpg, "PNG"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM not really a bitmap");
    file.close();

    // Its size differs from the 4x3 sample, so a replaced picture would show. The pixels are never
    // filled, hence only sizes are compared.
    const QImage kept(2, 2, QImage::Format_RGB32);
    QImage picture = kept;
    for (const QString &path : { png, jpeg, pngNamedJpg, broken,
                                 env.path(QStringLiteral("missing.bmp")) }) {
        EXPECT_FALSE(LoadPicture(path, picture)) << path.toStdString();
        EXPECT_EQ(picture.size(), kept.size());
    }
}
