/*
 * Checks that the font book measures text at exactly the width the layout font draws it, in plain,
 * bold and italic styles and across several scripts. It also checks that words with letter pairs a
 * font may join come back unchanged from a saved PDF. The width test compares both of the book's
 * width methods with QFontMetricsF on layoutFont; the PDF test runs a whole report through the
 * report fixture and extracts its text.
 */
#include "fontbook.h"
#include "reportfixture.h"
#include "testrunner.h"

#include <QtTest>

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Lines are broken and right edges aligned by the widths the layout measures, so they must
    // be the widths the font draws, whichever way a word is measured.
    void wordsAreAsWideAsTheFontDrawsThem_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("code") << "ITEM000123";
        QTest::newRow("money") << "1,234.50";
        QTest::newRow("letters a font may join") << "office affluent fjord";
        QTest::newRow("accents and signs") << QString::fromUtf8("Größe – €5 … £12");
        QTest::newRow("Greek and Cyrillic") << QString::fromUtf8("Ελληνικά Привет");
        QTest::newRow("a combining accent") << QString::fromUtf8("Cafe\u0301");
        QTest::newRow("Arabic") << QString::fromUtf8("مرحبا");
        QTest::newRow("Chinese") << QString::fromUtf8("价格表");
    }
    void wordsAreAsWideAsTheFontDrawsThem() {
        QFETCH(QString, text);
        // Zero is the plain style; bold and italic are each tried alone, never together.
        for (const int flags : {0, int(TextStyle::Bold), int(TextStyle::Italic)}) {
            TextStyle style;
            style.flags = flags;
            // A fresh, empty font list and book for every style, so no font from an earlier pass
            // is reused.
            std::vector<QFont> fonts;
            FontBook book(fonts);
            const int font = book.fontFor(style);
            const qreal drawn = QFontMetricsF(layoutFont(style)).horizontalAdvance(text);
            // QCOMPARE on qreal uses Qt's fuzzy floating-point comparison, so the widths must
            // agree to within rounding rather than a fixed tolerance.
            QCOMPARE(book.widthOf(font, text), drawn);
            // Measured again, from what the book remembers.
            QCOMPARE(book.width(font, text), drawn);
        }
    }

    void wordsReadBackFromThePdfAsTyped() {
        ReportProgram rp;
        const QString pdf = rp.prog.path("words.pdf");
        // The joinable words sit both in a paragraph and in a table cell, so text from either kind
        // of block must read back whole.
        runReport(rp.request(rp.writeTemplate("words.rpt",
                                              "<p>The office affluent flow</p><table><tr><td>fifty "
                                              "offers</td></tr></table>")))
            ->savePdf(pdf);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("The office affluent flow"), qPrintable(text));
        QVERIFY(text.contains("fifty offers"));
    }
};

QUORVEX_TEST(LayoutTest)
#include "tst_layout.moc"
