// TrueType faces as the PDF documents carry them. A face's tables are read once for the program's
// run; each document then gets a font program cut from them that holds the outlines of the glyphs
// that document draws and nothing else, so that a document for one person never carries the
// letters of the names printed before it. A page's text names a glyph by the number the font
// engine gave it; the cut program keeps those numbers where they lie close together, and numbers
// its glyphs anew where they lie far apart (a few letters of a face of tens of thousands), the
// document then mapping the engine's numbers to the program's.
#pragma once
#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QRawFont;

namespace report {

// How the glyphs of a face go into a document.
enum class FaceUse {
    Embedded,   // a font program of the document's glyphs
    Outlined,   // drawn as filled outlines: the face's maker allows no embedding, or embedding only
                // of the whole face or of its bitmaps
    NotHere,    // what only Qt's writer draws: a bold or slanted face the font engine makes from a
                // plain one, a variable face, outlines that are not TrueType's
};

// Whether a glyph run's raw font is a face of an installed font. Letters that no face draws come
// in runs of the font engine's stand-in, which draws each as an empty box and has no name, size
// or tables of its own (asking it its family ends the program): its glyphs are no letters.
bool IsFace(const QRawFont& font);

class PdfFace {
public:
    // What tells two engines' copies of one face (at two sizes) apart from two faces: family,
    // style, weight, the face's own dates, and the weight and slant the engine draws it at. Every
    // raw font that is no face (IsFace) has one identity of its own.
    static QByteArray IdentityOf(const QRawFont& font);
    // The face a glyph run draws with (never null); use() says whether it can be embedded (never
    // for a raw font that is no face).
    static std::unique_ptr<PdfFace> Read(const QRawFont& font);

    FaceUse use() const { return use_; }
    const QByteArray& name() const { return name_; }   // PostScript-style, "DejaVuSans-Bold"
    int glyphCount() const { return glyphCount_; }
    // A glyph's advance in thousandths of the text size, to a thousandth, as the document gives it.
    double width(quint32 glyph) const { return glyph < widths_.size() ? widths_[glyph] : widthOf(glyph); }
    double scaled(int units) const { return units * 1000.0 / unitsPerEm_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int capHeight() const { return capHeight_; }
    const int* bbox() const { return bbox_; }
    double italicAngle() const { return italicAngle_; }

    // The glyphs a document's program must hold to draw the given ones: those, glyph 0 (which a
    // font program cannot go without) and the glyphs composite ones are drawn from, in order.
    std::vector<quint32> WithComponents(const std::vector<quint32>& drawn) const;
    // Whether a program of the given glyphs (as WithComponents gives them) is numbered anew: where
    // keeping their numbers would hold many more empty glyphs than drawn ones.
    static bool Renumbered(const std::vector<quint32>& glyphs);
    // A TrueType font file holding the outlines and metrics of the given glyphs (as WithComponents
    // gives them): at their own numbers, every other glyph up to the last empty; or, renumbered,
    // the n-th of them as glyph n, composite glyphs naming their parts by the new numbers.
    QByteArray Program(const std::vector<quint32>& glyphs) const;
    // The CIDToGIDMap stream of a document's font whose page text does not name the program's
    // glyphs by their own numbers: for each number up to the last one the text names, the glyph of
    // the program it draws (two bytes, 0 where none). `named` gives each number the text names with
    // the face's glyph it draws; a renumbered program holds that glyph at its place among `glyphs`
    // (as WithComponents gives them), any other at the face's own number.
    static QByteArray GlyphMap(const std::vector<quint32>& glyphs, const std::vector<std::pair<quint32, quint32>>& named);

private:
    FaceUse use_ = FaceUse::NotHere;
    QByteArray name_;
    QByteArray head_, hhea_, maxp_, hmtx_, loca_, glyf_, cvt_, fpgm_, prep_;
    int unitsPerEm_ = 1000, glyphCount_ = 0, hMetrics_ = 0;
    bool longLoca_ = false;
    double italicAngle_ = 0;
    int ascent_ = 0, descent_ = 0, capHeight_ = 0, bbox_[4] = {0, 0, 0, 0};
    std::vector<double> widths_;           // every glyph's, as width() gives it: asked for each glyph drawn

    double widthOf(quint32 glyph) const;

    quint32 offset(quint32 glyph) const;
    int advance(quint32 glyph) const;
    int bearing(quint32 glyph) const;
};

// The ToUnicode map of a document's font: each glyph read back as the letters it was drawn for
// (several for a ligature; a letter beyond the basic plane as its UTF-16 pair).
QByteArray ToUnicodeMap(const std::map<quint32, QString>& letters);

} // namespace report
