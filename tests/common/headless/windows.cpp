// Returns 0 at once, taking no input and keeping no state.
int HeadlessCheckWindows() { return 0; }
