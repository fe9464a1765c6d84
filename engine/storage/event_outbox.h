#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A first-in first-out list of events kept in an SQLite file (the analytics outbox). Every
/// append is its own committed transaction (WAL, synchronous FULL), so a stop loses nothing
/// appended; a removal takes all the events it names or none. A file deleted while it is open is
/// made again, with its events, at the next change. Ids only grow: one that was used
/// is never handed out again, even after its event was removed.
class EventOutbox {
 public:
  struct Event {
    long long id = 0;
    std::string name;
    std::string params;  ///< the parameters, as the caller wrote them (JSON text)
    std::string time;
  };

  EventOutbox();
  ~EventOutbox();
  EventOutbox(const EventOutbox&) = delete;
  EventOutbox& operator=(const EventOutbox&) = delete;

  /// Opens (or creates) the outbox file at `path`. A damaged file (not a database, a failed
  /// integrity check, other tables) is moved aside with a time stamp and a new one made; a file
  /// that is locked by another program or cannot be written is left untouched. Each said in one
  /// log line. An outbox in a data folder that another copy of the game writes is left to it.
  /// False when no outbox can be written there.
  bool Open(const std::string& path);
  bool isOpen() const;
  /// True when the last Open found the data folder held by another running copy of the game.
  bool heldElsewhere() const;
  void Close();

  /// Appends an event under its own id; false when the file did not take it.
  bool Append(const Event& event);
  /// The `limit` oldest events, by id.
  std::vector<Event> Oldest(int limit) const;
  /// Removes the events with these ids, all or none; false (nothing removed) on a failure.
  bool Remove(const std::vector<long long>& ids);
  /// Events in the outbox (0 when it is not open).
  int Count() const;
  /// The highest id the outbox has held, also when it could be read but not written (0 for a
  /// new one, or when it could not be read).
  long long LastUsedId() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
