// Temporary definitions of functions whose modules are not written yet. Each entry names the
// module that replaces it; whoever writes the real function deletes the entry here.
