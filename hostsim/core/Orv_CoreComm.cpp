// The host's core status reads, answered by the board behind every session.
#include <stdexcept>
#include <string>

#include "host/OrvCore.h"
#include "host/OrvUtil.h"
#include "hostsim/Sim.h"
#include "hostsim/board/Board.h"
#include "hostsim/jtag/JtagSession.h"

namespace OrvRT {

void Orv_CoreComm::getCoreStatus(uint32_t handle, ORV_CORE_REF ref, ORV_CORE_INFO* info,
                                 Orv_ByteBuffer& status, uint32_t bitCount) {
    const std::shared_ptr<OrvSim::JtagSession> session = OrvSim::JtagSession::get(handle);
    session->noteHostCall();
    // Queued writes go out before the status read, so the board answers with their effects already
    // applied.
    session->sendQueued();
    // A host that trusts the count would write past the buffer.
    const uint64_t capacity = static_cast<uint64_t>(status.getSize()) * 8u;
    // Example: a 4-byte buffer holds 32 bits, so asking for 33 throws before the board writes
    // anything into status.
    if (bitCount > capacity) {
        throw std::logic_error("Orv_CoreComm::getCoreStatus: " + std::to_string(bitCount) +
                               " bits requested, the buffer holds " + std::to_string(capacity) +
                               ".");
    }
    ORV_CORE_INFO filled{};
    const std::shared_ptr<OrvSim::Board> board = OrvSim::getBoard();
    // found is false when no board is set or the board knows no such core; filled then stays all
    // zero.
    const bool found =
        board != nullptr && board->coreStatus(ref.device, ref.userChain, ref.coreIndex, filled.word,
                                              status.uPtr(), bitCount);
    // The session hears of every status read, found or not, before a missing core throws; when
    // nothing was found, word[1] is passed as zero.
    session->coreStatusRead(ref.device, ref.userChain, ref.coreIndex, filled.word[1], found);
    if (!found) {
        throw std::logic_error("No core " + std::to_string(ref.coreIndex) + " on user chain " +
                               std::to_string(ref.userChain) + " of device " +
                               std::to_string(ref.device) + ".");
    }
    // info is optional and is written only after a successful read.
    if (info != nullptr) *info = filled;
}

bool Orv_CoreComm::isTrellomDevice(uint32_t /*handle*/, uint32_t device) {
    const std::shared_ptr<OrvSim::Board> board = OrvSim::getBoard();
    // Without a board no device counts as Trellom; the handle plays no part.
    return board != nullptr && board->isTrellom(device);
}

}  // namespace OrvRT
