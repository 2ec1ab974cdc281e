/*
 * Encodes interleaved 16-bit PCM, mono or stereo, into an Ogg Vorbis stream held in memory.
 * Samples enter the Vorbis analysis state in chunks and leave it as blocks, then packets, which
 * the Ogg stream gathers into pages appended to the output. The main loop ends on the page marked
 * end of stream, not on the last sample. The output is emptied first, so a rejected format or
 * failed encoder setup leaves it empty.
 */
#include <vorbis/vorbisenc.h>

#include <cstring>

#include "tools/content/sounds.h"

namespace content {

bool EncodeOggVorbis(const platform::PcmData& pcm, float quality, std::vector<uint8_t>& out) {
  out.clear();
  if (pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, pcm.channels, pcm.rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "pelmora-content");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x50454C4D);  // a fixed serial number keeps the file byte-stable
  auto put = [&](const ogg_page& pg) {
    out.insert(out.end(), pg.header, pg.header + pg.header_len);
    out.insert(out.end(), pg.body, pg.body + pg.body_len);
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  // Vorbis needs its three headers first and in this order; the flush below forces them out, so
  // audio starts on a fresh page.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page pg;
  while (ogg_stream_flush(&os, &pg)) put(pg);

  const size_t frames = pcm.frames();
  size_t done = 0;
  bool eos = false;
  while (!eos) {
    const size_t chunk = std::min<size_t>(4096, frames - done);
    if (chunk == 0) {
      // Zero frames tells the encoder that input is over, so it releases what it still holds and
      // marks the final packet.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(chunk));
      for (size_t i = 0; i < chunk; ++i)
        for (int c = 0; c < pcm.channels; ++c)
          buf[c][i] = pcm.samples[(done + i) * size_t(pcm.channels) + size_t(c)] / 32768.0f;
      vorbis_analysis_wrote(&vd, int(chunk));
      done += chunk;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &pg)) {
          put(pg);
          if (ogg_page_eos(&pg)) eos = true;
        }
      }
    }
  }
  // The info goes last because the analysis state still refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return true;
}

}  // namespace content
