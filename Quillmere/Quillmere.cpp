// Anchor of the kit's library; its classes live in the QM* folders.
