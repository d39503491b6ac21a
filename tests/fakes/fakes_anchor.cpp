// Keeps the fakes library non-empty while a folder has no fakes of its own.
namespace rotavist::testing {
void fakesAnchor() {}
} // namespace rotavist::testing
