#include "generator/line_chunks.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace kalvo {

namespace {

constexpr char kCtrlZ = '\x1A';

/// The first CR or LF in [p, end), or end. Eight bytes at a time: a word
/// with no byte below 0Eh holds neither, and nearly all text bytes are
/// above it, so most lines take a handful of steps.
const char* FindLineEnd(const char* p, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kLow = 0x0E0E0E0E0E0E0E0EULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      // The lowest flagged byte is always one below 0Eh.
      std::uint64_t below = (word - kLow) & ~word & kHigh;
      if (below == 0) {
        if (end - p >= 16) {
          std::memcpy(&word, p + 8, 8);
          below = (word - kLow) & ~word & kHigh;
          if (below == 0) {
            p += 16;
            continue;
          }
          p += 8;
        } else {
          p += 8;
          continue;
        }
      }
      p += std::countr_zero(below) >> 3;
      if (*p == '\n' || *p == '\r') return p;
      ++p;  // a tab or another control byte
    }
  }
  while (p < end && *p != '\n' && *p != '\r') ++p;
  return p;
}

}  // namespace

void LineChunks::Start(DosFile& file) {
  file_ = &file;
  block_.clear();
  pos_ = 0;
  carry_.clear();
  carry_returned_ = false;
  carry_ends_in_cr_ = false;
  eof_ = false;
}

int LineChunks::Next(std::string_view* line) {
  if (carry_returned_) {
    carry_.clear();
    carry_returned_ = false;
  }
  for (;;) {
    if (pos_ < block_.size()) {
      const char* start = block_.data() + pos_;
      std::size_t left = block_.size() - pos_;
      const char* found = FindLineEnd(start, start + left);
      std::size_t length = static_cast<std::size_t>(found - start);
      bool ended = length < left;
      bool cr = ended && *found == '\r';
      if (cr && length + 1 == left) {
        // A CR as the last byte of the block: the next block tells CR LF
        // from a lone CR.
        carry_.append(start, length);
        carry_ends_in_cr_ = true;
        pos_ = block_.size();
      } else if (ended) {
        pos_ += length + 1;
        if (cr && pos_ < block_.size() && block_[pos_] == '\n') ++pos_;
        if (carry_.empty()) {
          *line = std::string_view(start, length);
        } else {
          carry_.append(start, length);
          *line = carry_;
          carry_returned_ = true;
        }
        return 0;
      } else {
        carry_.append(start, left);
        pos_ = block_.size();
      }
    }
    if (!eof_) {
      int error = file_->ReadBytes(kBlock, &block_);
      pos_ = 0;
      if (error == dos::kInputPastEnd || (error == 0 && block_.empty())) {
        block_.clear();
        eof_ = true;
      } else if (error != 0) {
        block_.clear();
        return error;
      }
    }
    if (carry_ends_in_cr_) {
      carry_ends_in_cr_ = false;
      if (pos_ < block_.size() && block_[pos_] == '\n') ++pos_;
      *line = carry_;
      carry_returned_ = true;
      return 0;
    }
    if (eof_) {
      if (!carry_.empty() && carry_.back() == kCtrlZ) carry_.pop_back();
      if (carry_.empty()) return dos::kInputPastEnd;
      *line = carry_;
      carry_returned_ = true;
      return 0;
    }
  }
}

}  // namespace kalvo
