#pragma once
// Work split into pieces that the calling thread and a small pool of worker
// threads take in turn. The caller waits until every piece is done, so the
// work stays part of the caller's step: a piece writes only its own part of
// the output, and what pieces gather is combined by the caller afterwards,
// in piece order, so that the result never depends on which thread took
// which piece or on how many threads there are. Workers that finish look
// for the next batch for a few tens of microseconds before they sleep, so
// that a run of short batches does not wait for a wake-up each.
#include <cstddef>
#include <functional>

namespace vialtro::platform {

// The threads that take pieces, the caller included: the processors the
// system gives the process, at most 8, or the limit set below.
std::size_t WorkThreads();

// Sets how many threads take pieces (1: the caller alone); 0 goes back to
// the processors' count. For measurements and tests.
void SetWorkThreadLimit(std::size_t Threads);

// Runs Piece(i) for every i in [0, Pieces) and returns when all are done.
// Called from inside a piece, or with one piece or one thread, the pieces
// run on the calling thread, one after another. The first exception a piece
// throws is thrown again here once the other pieces are done (pieces not
// yet started are skipped).
void RunPieces(std::size_t Pieces, const std::function<void(std::size_t)>& Piece);

// As RunPieces, with Beside run on the calling thread while the workers
// start on the pieces; the caller takes pieces once Beside is done. For work
// that must stay on the calling thread (a read that reports its progress) to
// overlap the pieces. With one thread, or inside a piece, Beside runs first.
// Runs inside Beside run on its thread, one piece after another, as inside a
// piece.
// An exception from Beside is thrown once the pieces are done, before any
// from the pieces (pieces not yet started are then skipped).
void RunPiecesBeside(std::size_t Pieces, const std::function<void(std::size_t)>& Piece,
                     const std::function<void()>& Beside);

// The pieces to split Count items into so that each has at least MinItems:
// one per thread at most, at least one.
std::size_t PiecesFor(std::size_t Count, std::size_t MinItems);

// The items [First, Last) of piece i of Pieces over Count items: equal
// shares, the first Count % Pieces one item larger.
struct TPieceRange {
    std::size_t First = 0, Last = 0;
};
TPieceRange PieceRange(std::size_t Count, std::size_t Pieces, std::size_t i);

}  // namespace vialtro::platform
