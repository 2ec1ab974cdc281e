#include "engine/g2_font_metrics.h"

#include <algorithm>

void TG2FontMetrics::Build(int imageWidth, int imageHeight, int textureWidth, int textureHeight,
                           const uint8_t* glyphSizes) {
  m_CharWidth = std::max(imageWidth, 0) / 16;
  m_CharHeight = std::max(imageHeight, 0) / 16;
  for (int c = 0; c < 256; ++c) {
    TG2CharProps& p = m_Props[c];
    p.Width = glyphSizes[2 * c];
    p.Height = glyphSizes[2 * c + 1];
    // C++ division truncates toward zero, as the file format's readers always did.
    p.OffsetX = (p.Width - m_CharWidth) / 2;
    p.OffsetY = (p.Height - m_CharHeight) / 2;
  }
  m_CharTU = textureWidth > 0 ? float(m_CharWidth) / float(textureWidth) : 0.0f;
  m_CharTV = textureHeight > 0 ? float(m_CharHeight) / float(textureHeight) : 0.0f;
}

int TG2FontMetrics::GetTextWidth(std::string_view text) const {
  int w = 0;
  for (char ch : text) w += m_Props[uint8_t(ch)].Width;
  return w;
}

int TG2FontMetrics::GetTextHeight(std::string_view text) const {
  int h = 0;
  for (char ch : text) h = std::max(h, int(m_Props[uint8_t(ch)].Height));
  return h;
}

int TG2FontMetrics::LineHeight() const {
  int h = GetTextHeight("A");
  return h > 0 ? h : m_CharHeight;
}

void TG2FontMetrics::LayoutPrint(float x, float y, float scaleX, float scaleY, std::string_view text, int posStart,
                                 int posEnd, std::vector<TG2GlyphQuad>& out) const {
  if (text.empty()) return;
  posStart = std::max(posStart, 0);
  posEnd = std::min(posEnd, int(text.size()) - 1);
  if (posStart > posEnd) return;
  out.reserve(out.size() + size_t(posEnd - posStart + 1));
  float pen = 0;
  for (int i = posStart; i <= posEnd; ++i) {
    uint8_t c = uint8_t(text[size_t(i)]);
    const TG2CharProps& p = m_Props[c];
    TG2GlyphQuad q;
    q.x0 = x + pen + float(p.OffsetX) * scaleX;
    q.y0 = y + float(p.OffsetY) * scaleY;
    q.x1 = q.x0 + float(m_CharWidth) * scaleX;
    q.y1 = q.y0 + float(m_CharHeight) * scaleY;
    q.u0 = float(c % 16) * m_CharTU;
    q.v0 = float(c / 16) * m_CharTV;
    q.u1 = q.u0 + m_CharTU;
    q.v1 = q.v0 + m_CharTV;
    out.push_back(q);
    pen += float(p.Width) * scaleX;
  }
}

void TG2FontMetrics::LayoutParagraph(float x, float y, float width, float height, std::string_view text,
                                     std::vector<TG2ParagraphLine>& out) const {
  (void)x;
  // A font without an "A" would give line height 0 and stack every line on the first.
  const float lineHeight = float(LineHeight());
  const float bottom = y + height;
  size_t lineStart = 0, lastBreak = 0, count = 0;
  int lineWidth = 0;
  float penY = y;
  size_t i = 0;
  while (i < text.size()) {
    uint8_t c = uint8_t(text[i]);
    if (c != 13) lineWidth += m_Props[c].Width;
    ++i;
    if (c == 13 || c == ' ') lastBreak = i;
    if (float(lineWidth) < width && c != 13) {
      ++count;
      continue;
    }
    if (lastBreak <= lineStart) {
      // No space or carriage return on this line: the word alone is wider than the box.
      // Break it before the character that overflowed, keeping at least one character so
      // the walk always moves on.
      lastBreak = std::max(i - 1, lineStart + 1);
      count = lastBreak - lineStart;
    }
    if (count > 0) out.push_back({lineStart, lastBreak - 1, penY});
    i = lastBreak;
    lineStart = lastBreak;
    lineWidth = 0;
    count = 0;
    penY += lineHeight;
    if (penY > bottom) return;
  }
  if (count > 0) out.push_back({lineStart, text.size() - 1, penY});
}
