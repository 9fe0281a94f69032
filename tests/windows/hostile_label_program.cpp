// Only the carrier of a version resource with a hostile firmware label.
int main() { return 0; }
