/*
 * Packs and unpacks gzip data held in memory. compress sizes its output up front and finishes in
 * one call; decompress cannot know the size, so it inflates into a fixed chunk and appends to the
 * result piece by piece, checking the cap before each append.
 */
#include "platform/crypto/Gzip.h"

#include "platform/crypto/CryptoError.h"

#include <algorithm>
#include <limits>
#include <string>
#include <zlib.h>

namespace platform {

namespace {

constexpr int kGzipWindowBits = 15 + 16;  // the largest window, with a gzip wrapper
constexpr std::size_t kChunk = 64 * 1024;
// zlib counts its input in a uInt, so longer data would be cut by the cast.
constexpr std::size_t kMaxZlibInput = std::numeric_limits<uInt>::max();

Bytef* input(ByteView data) { return const_cast<Bytef*>(reinterpret_cast<const Bytef*>(data.data())); }

} // namespace

Bytes Gzip::compress(ByteView data) {
    if (data.size() > kMaxZlibInput) throw CryptoError("gzip input too large");
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw CryptoError("cannot set up gzip compression");
    // The bound holds for the worst case, so a single deflate with Z_FINISH can reach the end of
    // the stream.
    Bytes output(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = input(data);
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    int result = deflate(&stream, Z_FINISH);
    output.resize(stream.total_out);
    // Runs before the result is checked so that zlib's memory is freed on failure too.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw CryptoError("gzip compression failed");
    return output;
}

Bytes Gzip::decompress(ByteView data, std::size_t maxOutputBytes) {
    if (data.size() > kMaxZlibInput) throw CryptoError("gzip input too large");
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) throw CryptoError("cannot set up gzip decompression");
    struct End {
        z_stream& stream;
        ~End() { inflateEnd(&stream); }
    } end{stream};

    stream.next_in = input(data);
    stream.avail_in = static_cast<uInt>(data.size());
    Bytes output;
    Bytef chunk[kChunk];
    for (;;) {
        stream.next_out = chunk;
        stream.avail_out = kChunk;
        int result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            throw CryptoError(std::string("damaged gzip stream: ") + (stream.msg != nullptr ? stream.msg : "error"));
        std::size_t produced = kChunk - stream.avail_out;
        // Subtracting avoids a sum that could overflow, and output never exceeds the cap: with a
        // cap of 100 and 90 bytes held, a piece of 20 is over the 10 left.
        if (produced > maxOutputBytes - output.size())
            throw OutputCapExceeded("gzip output passes its cap of " + std::to_string(maxOutputBytes) + " bytes");
        output.insert(output.end(), chunk, chunk + produced);
        if (result == Z_STREAM_END) {
            if (stream.avail_in == 0) return output;
            // Unread input must be another member; the reset keeps the input position.
            if (inflateReset(&stream) != Z_OK) throw CryptoError("cannot continue with the next gzip member");
            continue;
        }
        if (result == Z_BUF_ERROR || (produced == 0 && stream.avail_in == 0))
            throw CryptoError("gzip stream is cut short");
    }
}

} // namespace platform
